#pragma once

namespace corvane::platform::sim {

// What a simulated machine claims when nothing says otherwise.
inline constexpr char kDefaultUserName[] = "User";
inline constexpr char kDefaultUserSid[] = "S-1-5-21-2052111302-1229272821-682003330-1001";
inline constexpr char kDefaultProgramDir[] = "C:\\Program Files\\Corvane";

}  // namespace corvane::platform::sim
