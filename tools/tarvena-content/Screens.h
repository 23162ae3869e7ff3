#pragma once
// The 640×480 backgrounds of the screens. Each leaves light panels or sockets
// where the program puts its own texts and icons.
#include "Canvas.h"

void TitlePage(Canvas& c);
void SelectBackground(Canvas& c);
void SetupBackground(Canvas& c, int topic);
void TestBackground(Canvas& c);
void SummaryBackground(Canvas& c, int count);
void MatchingBackground(Canvas& c, int rows);
void TrueFalseBackground(Canvas& c);
void PictureTasksBackground(Canvas& c);
// 630×177: what rows 6..10 look like when a round has only five.
void CoverPicture(Canvas& c);
void PhotoBackground(Canvas& c);
void TableBackground(Canvas& c);

// The topic screen paints its topic column darker; topic buttons sit on it.
inline constexpr int kTopicColumnLeft = 325, kTopicColumnTop = 130;
inline constexpr int kTopicColumnWidth = 312, kTopicColumnHeight = 348;
