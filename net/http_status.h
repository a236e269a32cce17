// What HttpClient::statusCode can hold: the status an answer carried, or one
// of the client's own codes, all negative, for outcomes no server reported.
#pragma once

#include <cstdint>

constexpr int32_t kHttpOk = 200;
// Also stands for an answer whose first line is not an HTTP/1.1 or HTTP/1.0
// status line.
constexpr int32_t kHttpNotFound = 404;
// The status line has no code after its version, or one of four digits or more.
constexpr int32_t kStatusUnreadable = 0;
// A send of the request (or of part of an upload) failed.
constexpr int32_t kStatusSendFailed = -1;
// No connection: the name did not resolve, no socket, refused or timed out.
constexpr int32_t kStatusConnectFailed = -2;
// An "https" URL; the client has no TLS.
constexpr int32_t kStatusHttpsRefused = -3;
// The starting value. Download: the local file could not be created or
// written. Upload: reading the file to send failed.
constexpr int32_t kStatusLocalFileFailed = -4;
// Upload: the file to send does not open.
constexpr int32_t kStatusUploadFileMissing = -5;
// Download: something already has the local name, and replacing was not asked.
constexpr int32_t kStatusFileExists = -6;
// The answer stopped short: a receive error or time-out inside the header,
// or (download) a body shorter than its Content-Length, chunked coding cut
// off or malformed (trailers included), or an error or time-out before the
// server's close.
constexpr int32_t kStatusIncomplete = -7;
// No end of the header within its first 4096 bytes: for a download nothing
// tells where the body begins, and an upload's 200 cannot be trusted.
constexpr int32_t kStatusHeaderTooLong = -8;
// Download: a Content-Length that is not a decimal number, or two that
// disagree; the end of the body is unknown.
constexpr int32_t kStatusBadLength = -9;
// Download: the body comes with a content coding (gzip, ...), not as the
// file's own bytes.
constexpr int32_t kStatusEncodedBody = -10;
// Download: the body is larger than any file the caller takes.
constexpr int32_t kStatusBodyTooLong = -11;
// Download: the body arrived whole but the caller's check turned it down.
constexpr int32_t kStatusBodyRejected = -12;
// Upload: the file name cannot be put into the form (see isSendableFileName).
constexpr int32_t kStatusNameUnsendable = -13;
// The server closed the connection before the first byte of an answer.
constexpr int32_t kStatusClosedUnanswered = -14;
// The whole transfer, connecting included, outlasted its deadline
// (HttpClient::setTransferLimit), however steadily bytes still came.
constexpr int32_t kStatusDeadlinePassed = -15;
