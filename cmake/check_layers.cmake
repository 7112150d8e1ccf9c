# Fails when a source file includes a header of a layer above its own.
# Dependencies point down only: app -> frontend -> (game, platform) -> engine;
# the engine and the platform know no game class, and the game knows no
# window. Run as a test: cmake -DSOURCE_DIR=<checkout> -P check_layers.cmake
#
# Each rule: folders or file patterns (relative to the checkout) and the
# include prefixes their files must not use.
set(rules
    "engine|tests/engine=game/|platform/|frontend/|app/"
    "platform|tests/platform|bench/gfx_*.cpp=game/|frontend/|app/"
    "game|tests/game|tools=platform/|frontend/|app/"
    "frontend|tests/frontend=app/")

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "check_layers: set SOURCE_DIR to the checkout")
endif()

set(faults "")
foreach(rule IN LISTS rules)
  string(REPLACE "=" ";" parts "${rule}")
  list(GET parts 0 places)
  list(GET parts 1 forbidden)
  string(REPLACE "|" ";" places "${places}")
  string(REPLACE "|" ";" forbidden "${forbidden}")
  foreach(place IN LISTS places)
    set(path "${SOURCE_DIR}/${place}")
    if(IS_DIRECTORY "${path}")
      file(GLOB_RECURSE files "${path}/*.h" "${path}/*.hpp" "${path}/*.cpp")
    else()
      file(GLOB files "${path}")
    endif()
    foreach(file IN LISTS files)
      file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
      foreach(line IN LISTS includes)
        foreach(prefix IN LISTS forbidden)
          if(line MATCHES "include[ \t]*[\"<]${prefix}")
            file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
            string(STRIP "${line}" line)
            string(APPEND faults "\n  ${shown}: ${line} (${place} must not include ${prefix})")
          endif()
        endforeach()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "includes that point up a layer:${faults}")
endif()
message(STATUS "layers: every include points down")
