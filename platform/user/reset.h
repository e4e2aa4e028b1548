// The whole window system put back to its start, for the testing API's reset.
#pragma once

namespace platform::user {

void reset();

}  // namespace platform::user
