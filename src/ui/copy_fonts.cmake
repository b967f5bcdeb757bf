# Copies the freely licensed fonts installed from Debian packages into the
# program's Font folder. A font that is not installed is skipped: the program
# then falls back on the system's faces.
set(fonts
  "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf|DejaVuSans.ttf"
  "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf|DejaVuSans-Bold.ttf"
  "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc|WenQuanYiMicroHei.ttc")
file(MAKE_DIRECTORY ${FONT_DIR})
foreach(entry ${fonts})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 from)
  list(GET parts 1 to)
  if(EXISTS "${from}" AND NOT EXISTS "${FONT_DIR}/${to}")
    file(COPY_FILE "${from}" "${FONT_DIR}/${to}")
  endif()
endforeach()
