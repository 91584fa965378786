# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the service worker for the site: cmake -DSITE=... -DTEMPLATE=...
# -DFILES="a;b;..." -P service_worker.cmake. The cache is named after a hash
# of every cached file, so each build with other contents gets a new cache.
set(hashes "")
set(list "'./'")
foreach(file ${FILES})
  file(SHA256 ${SITE}/${file} hash)
  string(APPEND hashes "${file} ${hash}\n")
  string(APPEND list ", '${file}'")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 QM_WEB_CACHE_VERSION)
set(QM_WEB_CACHE_FILES ${list})
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
