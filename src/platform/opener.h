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
bool OpenLink(const std::string& url);

// Replaces what OpenLink runs for an accepted address (tests, the headless runner); an empty
// function brings back "xdg-open". The address is checked before the replacement is called.
void SetLinkOpener(std::function<bool(const std::string&)> opener);

}  // namespace pw
