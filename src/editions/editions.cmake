# The editions of the manual, one row each. Everything that differs between the programs is made
# from this table and the texts that it names: the programs and their version information, the
# page tool's editions, the glyphs and the font each program carries (the characters of its own
# texts), and for each edition not marked TEST its Debian package with the menu entry, the
# software-centre file and the manual pages, and its Windows zip with the readme.
#
#   code        the edition's name in the build and in the page tool (pagewise-pages --edition de)
#   language    the language of its texts, which its packages' files and its readme are in
#   name        the edition's name in English ("the German edition"); in lower case, the name of
#               its text set in C++ (editions::german)
#   program     the program's file name and its name in the version information; in lower case,
#               the installed command and the Debian package
#   class       the window's X11 instance name (WM_CLASS)
#   desktop id  the name of the menu entry and of the software-centre file, by which Wayland
#               compositors find the window's icon
#   texts       the text set: a C++ source or a gettext catalogue (.po) in this folder, or
#               pseudo:CODE, the catalogue of edition CODE pseudo-translated at build time
#   TEST        an edition that only the tests build
#
# The first row is the source language: a catalogue (pagewise-pages --po) translates its texts.
# A new edition is its texts and a row here; its packages' texts in its language are
# packaging/languages/<language>.* and packaging/windows/README-<language>.txt.in, where the
# language has none yet.

# What the version information of every edition says besides the program's own name.
set(PAGEWISE_COMPANY_NAME "No Company")
set(PAGEWISE_PRODUCT_NAME "Pagewise")
set(PAGEWISE_FILE_VERSION "1.00")
set(PAGEWISE_PRODUCT_VERSION "1.00")

#                code  language  name     program     class       desktop id                     texts
pagewise_edition(en    en        English  Pagewise    pagewise    io.github.pagewise.Pagewise    en/english.cpp)
pagewise_edition(de    de        German   Zidudazo    zidudazo    io.github.pagewise.Zidudazo    de/german.cpp)

# For the tests: every English text pseudo-translated, longer and accented, in the English places.
pagewise_edition(qps   qps-ploc  Pseudo   Pseudowise  pseudowise  io.github.pagewise.Pseudowise  pseudo:en TEST)
