#include "core/TabStripGeometry.h"

#include <algorithm>

namespace pellarine {

PixelRect TabPageRect(const TabStripLayout& layout) { return {0, 0, layout.width - layout.depth, layout.height}; }

PixelRect TabRect(const TabStripLayout& layout, int position) {
    const int count = std::max(1, layout.tabCount);
    const int length = (layout.height - 2 * layout.inset) / count;
    return {TabPageRect(layout).right, layout.inset + position * length, layout.width - 1,
            layout.inset + (position + 1) * length};
}

PixelRect TabFaceRect(const TabStripLayout& layout, int position, bool selected) {
    PixelRect face = TabRect(layout, position);
    if (selected) {
        face.top -= 2;
        face.bottom += 2;
        face.left -= 2;
    } else {
        face.right -= 2;
    }
    return face;
}

std::optional<int> TabAt(const TabStripLayout& layout, int shownCount, int x, int y) {
    for (int position = 0; position < shownCount; ++position) {
        PixelRect tab = TabRect(layout, position);
        tab.left -= 2;
        if (tab.Contains(x, y)) return position;
    }
    return std::nullopt;
}

TabCaptionPlace PlaceTabCaption(const PixelRect& face, int textWidth, int textHeight) {
    TabCaptionPlace place;
    place.x = (face.left + face.right) / 2 + textHeight / 2;
    place.y = (face.top + face.bottom) / 2 - std::min(textWidth, face.bottom - face.top - 8) / 2;
    place.clip = {face.left + 1, face.top + 3, face.right - 1, face.bottom - 3};
    place.focus = {place.x - textHeight - 1, std::max(place.y - 2, place.clip.top), place.x + 2,
                   std::min(place.y + textWidth + 2, place.clip.bottom)};
    return place;
}

Color UnselectedTabColor(Color face, Color shadow) {
    const auto mix = [&](int shift) {
        const int a = static_cast<int>((face >> shift) & 0xFF);
        const int b = static_cast<int>((shadow >> shift) & 0xFF);
        return (a * 7 + b * 3) / 10;
    };
    return Rgb(mix(0), mix(8), mix(16));
}

std::optional<int> PageAtPosition(const std::vector<bool>& tabVisible, int position) {
    int seen = -1;
    for (std::size_t page = 0; page < tabVisible.size(); ++page) {
        if (tabVisible[page] && ++seen == position) return static_cast<int>(page);
    }
    return std::nullopt;
}

std::optional<int> PositionOfPage(const std::vector<bool>& tabVisible, int page) {
    if (page < 0 || static_cast<std::size_t>(page) >= tabVisible.size() || !tabVisible[static_cast<std::size_t>(page)]) {
        return std::nullopt;
    }
    int position = 0;
    for (int before = 0; before < page; ++before) {
        if (tabVisible[static_cast<std::size_t>(before)]) ++position;
    }
    return position;
}

}  // namespace pellarine
