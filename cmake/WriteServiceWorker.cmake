# Writes the page's service worker for one build (cmake -P, from WebApp.cmake):
#   -DTEMPLATE=src/app/page/sw.js -DWWW=<www folder> -DFILES="index.html;islefall.js;..."
# The cache name carries a hash of every cached file, so any change to any of
# them makes a new worker, and a new worker replaces the cached build whole.
foreach(var TEMPLATE WWW FILES)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "WriteServiceWorker.cmake needs -D${var}=...")
  endif()
endforeach()
string(REPLACE "," ";" FILES "${FILES}")
set(digests "")
set(quoted "")
foreach(f ${FILES})
  if(NOT EXISTS ${WWW}/${f})
    message(FATAL_ERROR "service worker: ${WWW}/${f} is missing, nothing to cache")
  endif()
  file(SHA256 ${WWW}/${f} digest)
  string(APPEND digests "${f}:${digest}\n")
  list(APPEND quoted "'${f}'")
endforeach()
string(SHA256 build_hash "${digests}")
string(SUBSTRING ${build_hash} 0 16 ISLEFALL_BUILD_HASH)
list(JOIN quoted ", " ISLEFALL_CACHED_FILES)
configure_file(${TEMPLATE} ${WWW}/sw.js @ONLY)
