# The warnings and the floating-point rule of every target of the project, the fuzz targets
# included: one interface target that they all link.
add_library(chariot_options INTERFACE)
target_compile_options(chariot_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast
  -Wnon-virtual-dtor -Wcast-align -Wnull-dereference -Wdouble-promotion -Wformat=2
  # A switch over an enumeration names each of its values, in every build, warnings fatal or not:
  # a value added later does not build until every switch answers for it (so none of them has a
  # default).
  -Werror=switch
  # No multiply and add is fused unless written so (produit_somme.h): totals round alike everywhere.
  -ffp-contract=off)
