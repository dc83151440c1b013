// The client's set-up dialogue: who he is, his budget, his vehicle.
#pragma once

#include <cstdint>
#include <span>

namespace chariot {

class Console;

// Asks for the client number (until one of the nbClients numbers of `numClients` is given), whether
// he wants a budget and, if so, the budget (above 0, in double precision, its narrowing to single
// precision finite), then the vehicle's free volume and maximum load (0 or more). `budget` is
// written only when the client asks for one.
void configurer_session_client(Console& c, std::span<const std::int32_t> numClients, std::int32_t nbClients,
                               double& budget, float& volumeVehicule, float& chargeMax, std::int32_t& numClient);

}  // namespace chariot
