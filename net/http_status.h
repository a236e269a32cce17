// Result codes of HttpClient::statusCode: the HTTP status of the answer, or
// one of the client's own negative codes below.
#pragma once

#include <cstdint>

constexpr int32_t kHttpOk = 200;
// Also given when the answer's header contains no "HTTP/1.1".
constexpr int32_t kHttpNotFound = 404;
// The status text after "HTTP/1.1" is empty or not a number.
constexpr int32_t kStatusUnreadable = 0;
// Sending the request (or a part of an upload) failed.
constexpr int32_t kStatusSendFailed = -1;
// The host name could not be resolved, no socket could be created, or the
// connection failed or timed out.
constexpr int32_t kStatusConnectFailed = -2;
// The URL's scheme is "https"; there is no TLS.
constexpr int32_t kStatusHttpsRefused = -3;
// Initial value. Download: the local file could not be created or written
// after a 200 answer. Upload: the file could not be read for sending.
constexpr int32_t kStatusLocalFileFailed = -4;
// Upload: the file to upload cannot be opened.
constexpr int32_t kStatusUploadFileMissing = -5;
// Download: the local file already exists and replacing it was not asked for.
constexpr int32_t kStatusFileExists = -6;
// The answer stopped arriving: a receive error or time-out came before the
// end of its header, or (download) the body ended short of its
// Content-Length, its chunked coding was cut short or malformed, or a receive
// error or time-out came before the server closed the connection.
constexpr int32_t kStatusIncomplete = -7;
// Download: the answer's header did not end within its first 4096 bytes, so
// where the body starts is unknown.
constexpr int32_t kStatusHeaderTooLong = -8;
