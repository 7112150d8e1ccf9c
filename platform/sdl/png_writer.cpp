/*
 * Checks that an RGBA image holds enough pixels and saves it through stb_image_write, whose
 * implementation is compiled here and must not be compiled a second time in the same program.
 */
#include "platform/sdl/png_writer.h"

// The library's own code is not held to our warning flags.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace tov::sdl {

bool WritePng(const std::string& path, const render::Image& image, std::string& error) {
  if (image.Empty()) {
    error = "cannot write " + path + ": the image is empty";
    return false;
  }
  // The library gets no buffer length and would read past a short one; a 2 x 3 image needs 24
  // bytes.
  const size_t needed = static_cast<size_t>(image.width) * image.height * 4;
  if (image.pixels.size() < needed) {
    error = "cannot write " + path + ": " + std::to_string(image.pixels.size()) +
            " bytes of pixels for a " + std::to_string(image.width) + " x " +
            std::to_string(image.height) + " image (needs " + std::to_string(needed) + ")";
    return false;
  }
  // Four channels and a stride of width * 4 mean tightly packed rows, top row first.
  if (stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(),
                     image.width * 4) == 0) {
    error = "cannot write " + path + " (missing folder or no permission?)";
    return false;
  }
  return true;
}

}  // namespace tov::sdl
