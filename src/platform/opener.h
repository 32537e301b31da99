#pragma once
// Opening an external link (the privacy-policy document, the store page) in the desktop's
// browser. Never through a shell: only http:// and https:// addresses without spaces or control
// characters are accepted, and they reach "xdg-open" as one argument. A link that cannot be
// opened changes nothing in the game.

#include <functional>
#include <string>

namespace pw {

// Whether the address is one OpenLink accepts.
bool IsOpenableLink(const std::string& url);

// Starts opening the link and returns at once (nothing waits for the browser). False when the
// address is refused or the opener could not be started; true says only that it was started.
// `opener`, when given, runs for an accepted address instead of "xdg-open" and gives the answer
// (a world's link_opener: the headless runner's stand-in, a web page's, a test's); the address is
// checked before it is called.
bool OpenLink(const std::string& url, const std::function<bool(const std::string&)>& opener = {});

}  // namespace pw
