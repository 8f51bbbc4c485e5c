#pragma once

#include "wwd_writer/wwd_writer.h"

namespace wwdwriter {

// A small believable level with something for every listing rule: visible, hidden, megaphone and
// hidden-megaphone items of every category, and every kind of secret.
Document DemoMap();

} // namespace wwdwriter
