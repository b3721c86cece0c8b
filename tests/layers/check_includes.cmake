# Includes point down only: app/ is the top, the work areas use tools/ and the
# shared layers, tools/ and the shared layers use no work area, the shared
# layers use nothing from tools/, and the core uses no window code at all.
# Run with -DROOT=<source folder>.
set(areas clients tariffs services fees schedule protocol)
set(failures "")

function(check_folder folder)
  set(forbidden ${ARGN})
  file(GLOB_RECURSE sources ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(src ${sources})
    file(STRINGS ${src} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line ${includes})
      foreach(prefix ${forbidden})
        if(line MATCHES "[\"<]${prefix}")
          file(RELATIVE_PATH rel ${ROOT} ${src})
          list(APPEND failures "${rel}: ${line}")
          set(failures ${failures} PARENT_SCOPE)
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()

set(area_prefixes "")
foreach(a ${areas})
  list(APPEND area_prefixes "${a}/")
endforeach()

check_folder(core app/ ui/ tools/ ${area_prefixes} Qt[A-Z] QWidget QDialog QLabel QPainter QImage QColor QFont ui_)
check_folder(ui app/ tools/ ${area_prefixes})
check_folder(tools app/ ${area_prefixes})
foreach(a ${areas})
  check_folder(${a} app/)
endforeach()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "Includes that point upward:\n${text}")
endif()
