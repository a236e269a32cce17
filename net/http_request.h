// The request texts the client sends, field by field in their fixed order.
// The path is percent-encoded, so no path can break the request line.
#pragma once

#include <cstdint>
#include <string>

#include "net/url.h"

// GET of the URL's path with "Connection: close"; the Host field names the port
// only when the URL does.
std::string buildDownloadRequest(const UrlParts& url, const std::string& userAgent);

// Header of a multipart POST whose body (head, file, tail) has contentLength
// bytes. No "Accept", "Connection" or "Keep-Alive" field.
std::string buildUploadHeader(const UrlParts& url, const std::string& userAgent,
                              const std::string& boundary, uint64_t contentLength);
