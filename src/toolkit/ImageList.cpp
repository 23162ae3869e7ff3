// Image lists: a strip added to the list becomes one image per full image width.
// An image only remembers its source picture (sharing its pixels) and where it
// starts; it is cut out when asked for, so a strip that is never shown is never
// decoded.
#include "Graphics.h"

#include <algorithm>
#include <cstring>

int TImageList::Add(const TBitmap& image) {
    if (width_ <= 0 || height_ <= 0) return -1;
    const int count = image.Width() / width_;
    if (count == 0) return -1;
    const int first = Count();
    for (int i = 0; i < count; ++i)
        images_.push_back(Slice{image, i * width_});
    return first;
}

void TImageList::GetBitmap(int index, TBitmap& dest) const {
    if (index < 0 || index >= Count()) {
        // As the class library: the bitmap takes the list's size, nothing is drawn.
        dest.SetSize(width_, height_);
        return;
    }
    // Fresh pixels rather than writing over dest's: they may be shared or not yet
    // decoded. Dest keeps its own transparency settings.
    const Slice& s = images_[std::size_t(index)];
    dest.Clear();
    dest.SetSize(width_, height_);
    const int rows = std::min(height_, s.source.Height());
    for (int y = 0; y < rows; ++y)
        std::memcpy(dest.MutableScanLine(y), s.source.ScanLine(y) + s.x, std::size_t(width_) * 4);
}
