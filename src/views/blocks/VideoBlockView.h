#pragma once

#include "model/ContentBlockMeta.h"
#include "ui/View.h"

namespace kestrelon {

// A video in a 16:9 box: an MP4 file in our own player, any other web address in a web view.
struct VideoBlockView {
    VideoMeta meta;

    View body(const Environment& env) const;
    bool operator==(const VideoBlockView&) const = default;
};

} // namespace kestrelon
