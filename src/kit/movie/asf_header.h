// The picture size a movie file states in its container's header, read without decoding it: the stage
// backgrounds are WMV in an ASF container, whose header lists each stream with its format.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kit::movie {

// The width and height of the first video stream in an ASF header. False when the bytes do not start with an
// ASF header, it lists no video stream, or the stream's two statements of its size disagree: the caller then
// asks the decoder.
bool asfVideoSize(const std::uint8_t* bytes, std::size_t size, int& width, int& height);

}  // namespace kit::movie
