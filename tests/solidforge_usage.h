// solidforge's usage text after the program's name, as its tests expect it.
#pragma once

// Holds the expected usage text in one array, which the compiler joins from the literals below. It
// begins with a space because the name the program was run under goes straight in front of it.
// Being inline, it can be included by several test files and still be one object. The column
// spacing and the newline after the last line are part of the text, so a comparison with it is
// sensitive to both.
inline constexpr char solidforgeusagetail[] =
    " <name> -up/dn -fv # -fh # -up -dn -w # -d # -h # -t # -p # -s # -ss # -sr # -i -b -c -q -v\n"
    "<name>            : Name of a valid Velmar Solid -\n"
    "                    (cube, cylinder, tube, sphere, cone, torus, gear, extrude [obj file or bitmap file])\n"
    "-fv # --facetsv # : Number of vertical facets\n"
    "-fh # --facetsh # : Number of horizontal facets\n"
    "-up -dn           : Upper or lower halves only (defaults to both, ignored if a simple shape)\n"
    "-w --width #      : Width in mm\n"
    "-d --depth #      : Depth in mm\n"
    "-h --height #     : Height in mm\n"
    "-t --teeth #      : Number of teeth (ignored if not a gear)\n"
    "-p --pitch #      : Pitch (ignored if not a gear)\n"
    "-s --shaft #      : Shaft diameter (ignored if not a gear, tube or spring)\n"
    "-sp --shape #     : Spline pattern-\n"
    "                    (0 Standard, 1 Diamond, 2 Chamfer, 3 Herringbone, 4 Helical, -# Mating Mesh)\n"
    "-sr --ratio #     : Spline offset ratio ()\n"
    "-i --internal     : Invert face normals\n"
    "-c --cap          : Close top surface only (defaults to none)\n"
    "-b --base         : Close bottom surface only (defaults to none)\n"
    "-v --verbose      : Verbose output\n"
    "-q --quiet        : Quiet output\n";
