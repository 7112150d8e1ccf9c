# Platform backends: SDL2 window/input/audio, OpenGL renderer, FreeType/HarfBuzz
# text. They draw and play what a scene holds and know no game class.
find_package(SDL2 REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
find_package(Freetype REQUIRED)
find_package(harfbuzz REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(FRIBIDI REQUIRED IMPORTED_TARGET fribidi)
# The UI's vector art (content/ui/*.svg) is drawn into pixels with librsvg.
pkg_check_modules(RSVG REQUIRED IMPORTED_TARGET librsvg-2.0)
# The game's sounds are Ogg Vorbis (content/sounds/*.ogg), decoded at load.
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
# The network backend's HTTP client (and the tests' loopback servers).
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
# Reminders that come due while the game is in the background go to the
# desktop's notification service (freedesktop notifications over D-Bus).
pkg_check_modules(LIBNOTIFY REQUIRED IMPORTED_TARGET libnotify)

file(GLOB_RECURSE TOVARIN_TEXT_SOURCES CONFIGURE_DEPENDS platform/text/*.cpp)
add_library(tovarin_text STATIC ${TOVARIN_TEXT_SOURCES})
target_link_libraries(tovarin_text PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,tovarin_engine>" Freetype::Freetype harfbuzz::harfbuzz PkgConfig::FRIBIDI)

file(GLOB_RECURSE TOVARIN_GFX_SOURCES CONFIGURE_DEPENDS platform/gl/*.cpp platform/sdl/*.cpp platform/net/*.cpp
     platform/svg/*.cpp platform/notify/*.cpp)
add_library(tovarin_platform STATIC ${TOVARIN_GFX_SOURCES})
target_include_directories(tovarin_platform PUBLIC /usr/include/stb)
target_link_libraries(tovarin_platform PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,tovarin_text>" SDL2::SDL2 OpenGL::OpenGL OpenGL::EGL
                      PkgConfig::RSVG PkgConfig::VORBISFILE PkgConfig::HTTPLIB PkgConfig::LIBNOTIFY)

set(TOVARIN_PLATFORM_LINK "$<LINK_LIBRARY:WHOLE_ARCHIVE,tovarin_platform>")

# The game's front end sits above both: a level on screen, the play session
# of the window, the run's looks and the stand-in camera.
file(GLOB_RECURSE TOVARIN_FRONTEND_SOURCES CONFIGURE_DEPENDS frontend/*.cpp)
add_library(tovarin_frontend STATIC ${TOVARIN_FRONTEND_SOURCES})
target_link_libraries(tovarin_frontend PUBLIC ${TOVARIN_PLATFORM_LINK} "$<LINK_LIBRARY:WHOLE_ARCHIVE,tovarin_game>")

set(TOVARIN_FRONTEND_LINK "$<LINK_LIBRARY:WHOLE_ARCHIVE,tovarin_frontend>")
