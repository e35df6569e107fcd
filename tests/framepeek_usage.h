// framepeek's usage text after the program's name, as its tests expect it.
#pragma once

inline constexpr char framepeekusagetail[] =
    " -f <filename> -z # -x # -y # -p # -wire -render -v -q\n"
    "-f $ : Filename of a valid Wavefront or Velmar Object\n"
    "-z # : Degrees rotation around Z Axis\n"
    "-x # : Degrees rotation around X Axis\n"
    "-y # : Degrees rotation around Y Axis\n"
    "-p # : Use perspective correction\n"
    "-wire,render : Type of render\n"
    "-v : Verbose output\n"
    "-q Quiet output\n";
