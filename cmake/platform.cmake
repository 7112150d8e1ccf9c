# Front end: SDL2 window/input/audio, OpenGL renderer, FreeType/HarfBuzz text.
find_package(SDL2 REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
find_package(Freetype REQUIRED)
find_package(harfbuzz REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(FRIBIDI REQUIRED IMPORTED_TARGET fribidi)

file(GLOB_RECURSE TOVARIN_TEXT_SOURCES CONFIGURE_DEPENDS platform/text/*.cpp)
add_library(tovarin_text STATIC ${TOVARIN_TEXT_SOURCES})
target_link_libraries(tovarin_text PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,tovarin_engine>" Freetype::Freetype harfbuzz::harfbuzz PkgConfig::FRIBIDI)

file(GLOB_RECURSE TOVARIN_GFX_SOURCES CONFIGURE_DEPENDS platform/gl/*.cpp platform/sdl/*.cpp)
add_library(tovarin_platform STATIC ${TOVARIN_GFX_SOURCES})
target_include_directories(tovarin_platform PUBLIC /usr/include/stb)
target_link_libraries(tovarin_platform PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,tovarin_text>" "$<LINK_LIBRARY:WHOLE_ARCHIVE,tovarin_game>" SDL2::SDL2 OpenGL::OpenGL OpenGL::EGL)

set(TOVARIN_PLATFORM_LINK "$<LINK_LIBRARY:WHOLE_ARCHIVE,tovarin_platform>")
