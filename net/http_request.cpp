/*
 * Builds the exact text of the download GET and the upload POST header by string concatenation.
 * Only the path is escaped, through percentEncodePath; host, user agent and boundary go in as
 * given.
 */
#include "net/http_request.h"

#include "net/percent_encoding.h"

std::string buildDownloadRequest(const UrlParts& url, const std::string& userAgent) {
  // The request line's slash is added here, ahead of the encoded path.
  return "GET /" + percentEncodePath(url.path) + " HTTP/1.1\r\n" +
         "Accept: */*\r\n" +
         "Accept-Encoding: identity\r\n" +
         "Connection: close\r\n" +
         "Keep-Alive: 115\r\n" +
         "User-Agent: " + userAgent + "\r\n" +
         "Host: " + url.host + "\r\n\r\n";
}

std::string buildUploadHeader(const UrlParts& url, const std::string& userAgent,
                              const std::string& boundary, uint64_t contentLength) {
  return "POST /" + percentEncodePath(url.path) + " HTTP/1.1\r\n" +
         "Host: " + url.host + "\r\n" +
         "User-Agent: " + userAgent + "\r\n" +
         "Content-Type: multipart/form-data; boundary=" + boundary + "\r\n" +
         "Content-Length: " + std::to_string(contentLength) + "\r\n\r\n";
}
