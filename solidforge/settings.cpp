#include "settings.h"

double w = 0;
double h = 0;
double d = 0;
int facv = 0;
int fach = 0;
int teeth = 0;
double pitch = 0.5;
double shaft = 0;
int spattern = 0;
double spratio = 1.0;
bool uppers = true;
bool lowers = true;
bool inverse = false;
bool cap = false;
bool base = false;
bool verbose = false;
bool quiet = false;
std::string filnam;
