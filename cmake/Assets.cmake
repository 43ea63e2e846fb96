# The asset build: turns the sources under assets/ into the package under build/package.
#
# One command per sheet, per sound recipe file and for the font table, each leaving a record
# (JSON) that lists what it wrote; Ninja runs them side by side and reruns only those whose
# sources or tools changed. A last step joins the records into package.json and checks that
# every file name in the package is unique.

option(JIFFY_ASSETS "Build the asset package (needs the tools listed in docs/art-and-sound.md)" ON)

set(JIFFY_PACKAGE_DIR "${PROJECT_BINARY_DIR}/package" CACHE PATH "Where the asset build writes the package")
set(JIFFY_ASSET_SOURCE_DIR "${PROJECT_SOURCE_DIR}/assets")
set(JIFFY_ASSET_TOOLS "${PROJECT_SOURCE_DIR}/tools/assets")
set(JIFFY_ASSET_RECORDS "${PROJECT_BINARY_DIR}/asset-records")

# Debian's own Python, whatever python3 comes first on PATH: the tools use Debian's python3-*
# modules.
find_program(JIFFY_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)

if(NOT JIFFY_ASSETS)
  add_custom_target(jiffy_assets)
  return()
endif()

foreach(tool rsvg-convert fluidsynth lame)
  string(MAKE_C_IDENTIFIER "JIFFY_TOOL_${tool}" var)
  find_program(${var} ${tool})
  if(NOT ${var})
    message(FATAL_ERROR "The asset build needs ${tool}; see docs/art-and-sound.md (or -DJIFFY_ASSETS=OFF)")
  endif()
endforeach()
if(NOT JIFFY_PYTHON)
  message(FATAL_ERROR "The asset build needs Debian's python3 (or -DJIFFY_ASSETS=OFF)")
endif()
execute_process(COMMAND ${JIFFY_PYTHON} -c "import numpy, PIL, fontTools, tomllib"
  RESULT_VARIABLE python_modules_missing OUTPUT_QUIET ERROR_QUIET)
if(python_modules_missing)
  message(FATAL_ERROR "The asset build needs python3-numpy, python3-pil and python3-fonttools")
endif()

set(asset_common "${JIFFY_ASSET_TOOLS}/asset_common.py")
set(asset_records "")

# Sheets: every SVG under assets/art but the kit.
set(kit "${JIFFY_ASSET_SOURCE_DIR}/art/kit.svg")
file(GLOB sheets CONFIGURE_DEPENDS "${JIFFY_ASSET_SOURCE_DIR}/art/*.svg")
list(REMOVE_ITEM sheets "${kit}")
foreach(sheet IN LISTS sheets)
  get_filename_component(name "${sheet}" NAME_WE)
  set(record "${JIFFY_ASSET_RECORDS}/art/${name}.json")
  add_custom_command(OUTPUT "${record}"
    COMMAND ${JIFFY_PYTHON} "${JIFFY_ASSET_TOOLS}/cut_sheet.py" --sheet "${sheet}" --kit "${kit}"
      --out "${JIFFY_PACKAGE_DIR}/pictures" --stamp "${record}"
      --contact "${PROJECT_BINARY_DIR}/contact-sheets/${name}.png"
    DEPENDS "${sheet}" "${kit}" "${JIFFY_ASSET_TOOLS}/cut_sheet.py" "${asset_common}"
    COMMENT "Cutting sheet ${name}.svg"
    VERBATIM)
  list(APPEND asset_records "${record}")
endforeach()

# Bitmap fonts and faces, from the one table. The depfile adds the face files it reads.
set(font_table "${JIFFY_ASSET_SOURCE_DIR}/fonts/fonts.toml")
if(EXISTS "${font_table}")
  set(record "${JIFFY_ASSET_RECORDS}/fonts.json")
  add_custom_command(OUTPUT "${record}"
    COMMAND ${JIFFY_PYTHON} "${JIFFY_ASSET_TOOLS}/make_fonts.py" --table "${font_table}"
      --out "${JIFFY_PACKAGE_DIR}/fonts" --stamp "${record}" --depfile "${record}.d"
    DEPENDS "${font_table}" "${JIFFY_ASSET_TOOLS}/make_fonts.py" "${JIFFY_ASSET_TOOLS}/cut_sheet.py" "${asset_common}"
    DEPFILE "${record}.d"
    COMMENT "Building bitmap fonts"
    VERBATIM)
  list(APPEND asset_records "${record}")
endif()

# Sounds: one recipe file per stage or screen.
file(GLOB recipes CONFIGURE_DEPENDS "${JIFFY_ASSET_SOURCE_DIR}/sound/*.toml")
foreach(recipe IN LISTS recipes)
  get_filename_component(name "${recipe}" NAME_WE)
  set(record "${JIFFY_ASSET_RECORDS}/sound/${name}.json")
  add_custom_command(OUTPUT "${record}"
    COMMAND ${JIFFY_PYTHON} "${JIFFY_ASSET_TOOLS}/make_sounds.py" --recipes "${recipe}"
      --out "${JIFFY_PACKAGE_DIR}/sounds" --stamp "${record}"
    DEPENDS "${recipe}" "${JIFFY_ASSET_TOOLS}/make_sounds.py" "${JIFFY_ASSET_TOOLS}/audio.py" "${asset_common}"
    COMMENT "Rendering sounds of ${name}.toml"
    VERBATIM)
  list(APPEND asset_records "${record}")
endforeach()

# Data files, copied as they are.
file(GLOB data_files CONFIGURE_DEPENDS "${JIFFY_ASSET_SOURCE_DIR}/text/*")
foreach(extra settings.txt ScoreFormat.plist)
  if(EXISTS "${JIFFY_ASSET_SOURCE_DIR}/${extra}")
    list(APPEND data_files "${JIFFY_ASSET_SOURCE_DIR}/${extra}")
  endif()
endforeach()
set(copied_data "")
foreach(data IN LISTS data_files)
  get_filename_component(name "${data}" NAME)
  set(copy "${JIFFY_PACKAGE_DIR}/text/${name}")
  add_custom_command(OUTPUT "${copy}"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${data}" "${copy}"
    DEPENDS "${data}"
    COMMENT "Copying ${name}"
    VERBATIM)
  list(APPEND copied_data "${copy}")
endforeach()

# The language tables must all hold the same keys, each with a text.
set(tables_checked "")
file(GLOB language_tables CONFIGURE_DEPENDS "${JIFFY_ASSET_SOURCE_DIR}/text/*.plist")
if(language_tables)
  set(tables_checked "${JIFFY_ASSET_RECORDS}/language-tables.json")
  add_custom_command(OUTPUT "${tables_checked}"
    COMMAND ${JIFFY_PYTHON} "${JIFFY_ASSET_TOOLS}/check_tables.py" --tables "${JIFFY_ASSET_SOURCE_DIR}/text"
      --stamp "${tables_checked}"
    DEPENDS ${language_tables} "${JIFFY_ASSET_TOOLS}/check_tables.py" "${asset_common}"
    COMMENT "Checking the language tables"
    VERBATIM)
endif()

set(manifest "${JIFFY_PACKAGE_DIR}/package.json")
add_custom_command(OUTPUT "${manifest}"
  COMMAND ${JIFFY_PYTHON} "${JIFFY_ASSET_TOOLS}/index_package.py" --out "${manifest}" --text ${copied_data} --
    ${asset_records}
  DEPENDS ${asset_records} ${copied_data} ${tables_checked} "${JIFFY_ASSET_TOOLS}/index_package.py" "${asset_common}"
  COMMENT "Writing package.json"
  VERBATIM)

add_custom_target(jiffy_assets DEPENDS "${manifest}")
set_property(TARGET jiffy_assets APPEND PROPERTY ADDITIONAL_CLEAN_FILES "${JIFFY_PACKAGE_DIR}"
  "${JIFFY_ASSET_RECORDS}" "${PROJECT_BINARY_DIR}/contact-sheets")
