// The air a shell flies through: the U.S. Standard Atmosphere 1976 (the
// same as the ICAO standard atmosphere up to 32 km), dry air at rest, from
// sea level (288.15 K, 101325 Pa) through the troposphere (-6.5 K/km to
// 11 km), the lower stratosphere (216.65 K to 20 km) and the layer above it
// (+1 K/km to 32 km); above 32 km the 32-km layer's lapse rate continues
// (+2.8 K/km to 47 km), and the air's temperature stays at 270.65 K beyond.
// Heights are geometric metres above the gun (at sea level), converted to
// the standard's geopotential heights.
#pragma once

namespace nbl {

struct Air {
  double density = 0;       // kg/m^3
  double speedOfSound = 0;  // m/s
};

Air StandardAir(double heightM);

}  // namespace nbl
