# cmake -DIN=FILE -DOUT=SOURCE -DNAME=FUNCTION -DHEADER=H -P EmbedBytes.cmake:
# writes a C++ source whose function NAME() (declared in HEADER) gives the
# bytes of FILE.
file(READ ${IN} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUT}.tmp
     "// Made by cmake/EmbedBytes.cmake.\n"
     "#include \"${HEADER}\"\n\n"
     "namespace {\n"
     "const unsigned char kBytes[] = {${bytes}};\n"
     "}  // namespace\n\n"
     "std::string_view ${NAME}() {\n"
     "    return {reinterpret_cast<const char*>(kBytes), sizeof kBytes};\n"
     "}\n")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
