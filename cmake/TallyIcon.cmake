# tally_icon_png(OUT SIZE): renders packaging/tally.svg into a SIZE x SIZE
# PNG at OUT (for the icon theme and the window's own icon).
find_program(TALLY_RSVG_CONVERT rsvg-convert REQUIRED)
function(tally_icon_png out size)
  add_custom_command(OUTPUT ${out}
                     COMMAND ${TALLY_RSVG_CONVERT} -w ${size} -h ${size} -o ${out}
                             ${PROJECT_SOURCE_DIR}/packaging/tally.svg
                     DEPENDS ${PROJECT_SOURCE_DIR}/packaging/tally.svg
                     COMMENT "Rendering the ${size} px icon")
endfunction()
