#pragma once

// The images and the slider style sheet are compiled into this static library;
// a static library's resources register only when asked, so the program holds
// one of these for as long as it runs (registered here, unregistered on exit).
class EmbeddedResources
{
public:
    EmbeddedResources();
    ~EmbeddedResources();
    EmbeddedResources(const EmbeddedResources &) = delete;
    EmbeddedResources &operator=(const EmbeddedResources &) = delete;
};
