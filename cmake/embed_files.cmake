# Turns text files into a C++ header of byte arrays, so that the program
# carries them inside itself and needs no file beside it at run time; bytes
# rather than a raw string literal, since the files may hold any text.
#   cmake -DOUTPUT=file.h "-DFILES=kName=path|kOther=path" -P embed_files.cmake
string(REPLACE "|" ";" FILES "${FILES}")
set(text "// Made by cmake/embed_files.cmake from the files named below: edit those.\n")
string(APPEND text "#pragma once\n\n#include <string_view>\n")
foreach(entry IN LISTS FILES)
  string(REPLACE "=" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 path)
  file(READ "${path}" hex HEX)
  string(LENGTH "${hex}" digits)
  if(digits EQUAL 0)
    message(FATAL_ERROR "embed_files: ${path} is empty")
  endif()
  math(EXPR size "${digits} / 2")
  # Sixteen bytes a line keeps the header readable in a diff of the build.
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){16})" "\\1\n  " bytes "${bytes}")
  get_filename_component(shown "${path}" NAME)
  string(APPEND text "\n// ${shown}\ninline constexpr char ${name}Bytes[${size}] = {\n  ${bytes}\n};\n")
  string(APPEND text "inline constexpr std::string_view ${name}(${name}Bytes, ${size});\n")
endforeach()
# Written only when different, so that an unchanged file rebuilds nothing.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
