// The database hosts of one run: "--download-host=HOST[:PORT]" and
// "--upload-host=HOST[:PORT]" stand in for the hosts fixed at build time;
// "--timeout=SECONDS" bounds each transfer with them.
#pragma once

#include <optional>
#include <string>


// Whether text is a host name or IPv4 address (letters, digits, ".", "-"
// and "_"), optionally followed by ":" and a port from 1 to 65535. Nothing
// else may reach a URL: a "/" or "@" would change which server is asked.
bool isHostAndPort(const std::string& text);

// "http://HOST[:PORT]" of the option's host, or of the build-time host when
// the option gave none (empty).
std::string downloadServer(const std::string& host);
std::string uploadServer(const std::string& host);

// A day: no graph takes longer, and a bigger number is a typing mistake.
constexpr int kMaxTransferSeconds = 86400;

// The seconds "--timeout" gives (`text`), or the default when it is not set;
// 0 when the text is not a whole number from 1 to kMaxTransferSeconds.
int transferSeconds(const std::optional<std::string>& text);
