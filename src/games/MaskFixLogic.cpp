#include "MaskFixLogic.h"

#include "Files.h"
#include "Paths.h"
#include "TextLines.h"

#include <charconv>
#include <sstream>

namespace {

bool ParseInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc{} && p == end;
}

// "R,G,B" or "@X,Y".
bool ParseColour(const std::string& token, TMaskColour& colour) {
    std::vector<std::string> parts;
    std::string rest = token;
    colour = TMaskColour{};
    if (!rest.empty() && rest[0] == '@') {
        colour.FromMask = true;
        rest.erase(0, 1);
    }
    std::stringstream in(rest);
    for (std::string part; std::getline(in, part, ',');)
        parts.push_back(part);
    if (colour.FromMask) {
        return parts.size() == 2 && ParseInt(parts[0], colour.X) && ParseInt(parts[1], colour.Y);
    }
    if (parts.size() != 3 || !ParseInt(parts[0], colour.R) || !ParseInt(parts[1], colour.G) ||
        !ParseInt(parts[2], colour.B))
        return false;
    for (int c : {colour.R, colour.G, colour.B})
        if (c < 0 || c > 255) return false;
    return true;
}

bool ParsePoints(const std::vector<std::string>& tokens, std::size_t from,
                 std::vector<TOutlinePoint>& points) {
    if ((tokens.size() - from) % 2 != 0) return false;
    for (std::size_t i = from; i + 1 < tokens.size(); i += 2) {
        TOutlinePoint p;
        if (!ParseInt(tokens[i], p.X) || !ParseInt(tokens[i + 1], p.Y)) return false;
        points.push_back(p);
    }
    return true;
}

} // namespace

TMaskFixTable TMaskFixTable::Parse(std::string_view text, std::vector<std::string>* errors) {
    TMaskFixTable table;
    const std::vector<std::string> lines = SplitLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::stringstream in(lines[i]);
        std::vector<std::string> tokens;
        for (std::string token; in >> token;)
            tokens.push_back(token);
        if (tokens.empty() || tokens[0][0] == ';') continue;

        int topic = 0, file = 0;
        TMaskDrawing d;
        bool ok = tokens.size() >= 3 && ParseInt(tokens[0], topic) && ParseInt(tokens[1], file);
        if (ok && tokens[2] == "line") {
            d.Shape = TMaskDrawing::TShape::Line;
            ok = tokens.size() == 9 && ParseInt(tokens[3], d.PenWidth) && d.PenWidth >= 1 &&
                 ParseColour(tokens[4], d.Pen) && ParsePoints(tokens, 5, d.Points);
        } else if (ok && tokens[2] == "polygon") {
            d.Shape = TMaskDrawing::TShape::Polygon;
            ok = tokens.size() >= 11 && ParseColour(tokens[3], d.Brush) &&
                 ParseColour(tokens[4], d.Pen) && ParsePoints(tokens, 5, d.Points);
        } else {
            ok = false;
        }
        if (!ok) {
            if (errors) errors->push_back("line " + std::to_string(i + 1) + ": " + lines[i]);
            continue;
        }
        table.fixes_[{topic, file}].push_back(std::move(d));
    }
    return table;
}

TMaskFixTable TMaskFixTable::Load(const std::string& hdPath) {
    const std::string path = hdPath + kMaskFixFile;
    // Most installations need no fixes and carry no table.
    if (!paths::FileExists(path)) return {};
    const std::vector<std::uint8_t> bytes = files::ReadAll(path);
    return Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

const std::vector<TMaskDrawing>& TMaskFixTable::For(int topicNo, int fileNo) const {
    static const std::vector<TMaskDrawing> none;
    const auto it = fixes_.find({topicNo, fileNo});
    return it == fixes_.end() ? none : it->second;
}
