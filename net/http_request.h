// The exact bytes of the two requests, fields always in the same order. Paths
// go out percent-encoded: whatever a name holds stays inside the request line.
#pragma once

#include <cstdint>
#include <string>

#include "net/url.h"

// A GET that asks for the file's plain bytes ("Accept-Encoding: identity")
// on a connection the server closes afterwards; Host carries no port.
std::string buildDownloadRequest(const UrlParts& url, const std::string& userAgent);

// The header of the multipart POST; contentLength counts head, file and tail.
// Unlike the GET it names neither accepted types nor the connection's fate.
std::string buildUploadHeader(const UrlParts& url, const std::string& userAgent,
                              const std::string& boundary, uint64_t contentLength);
