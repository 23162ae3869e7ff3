#pragma once
// The picture tasks of the default installation. Until a topic has maps of its
// own, it gets one point task on the geographic grid: twenty grid crossings
// marked on a plain graticule, each asked for by its latitude and longitude.
#include "Canvas.h"

#include <string>
#include <vector>

struct GridPoint {
    int latitude;  // degrees, north positive
    int longitude; // degrees, east positive
    int x, y;      // on the 640×480 map
};

inline constexpr int kGridTaskPoints = 20;

// The points of a topic's grid task (the same topic always gets the same ones).
std::vector<GridPoint> GridTaskPoints(int topic);
// "30° s. š., 60° v. d."
std::string GridPointName(const GridPoint& p);
// The lines of the task file (UTF-8): kind W, the question stem, one line per point.
std::vector<std::string> GridTaskLines(int topic);
// The task's map: the graticule with the topic's points marked.
void GridTaskMap(Canvas& c, int topic);
// Where the grid task of a topic lives: task file 1 of the topic.
inline constexpr int kGridTaskFileNo = 1;
