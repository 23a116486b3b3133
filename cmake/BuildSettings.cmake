# What a distributor may set. A link or a line whose setting is empty is not shown.
set(TOVICUT_MAKER_NAME "" CACHE STRING "The maker's line in the About window")
set(TOVICUT_TRADEMARK_HOLDER "Fabrice Bellard" CACHE STRING "The holder of the FFmpeg trademark, named in the About window")

set(TOVICUT_MAKER_URL "" CACHE STRING "The maker's home page")
set(TOVICUT_TUTORIALS_URL "" CACHE STRING "The maker's tutorials")
set(TOVICUT_MAKER_FFMPEG_URL "https://ffmpeg.org/download.html" CACHE STRING "The maker's page on getting ffmpeg")
set(TOVICUT_PRODUCT_URL "" CACHE STRING "Tovicut's web site")
set(TOVICUT_FFMPEG_BUILDS_URL "https://ffmpeg.org/download.html" CACHE STRING "Where ffmpeg builds are offered")
set(TOVICUT_FFMPEG_PROJECT_URL "https://ffmpeg.org/" CACHE STRING "The FFmpeg project's site")
set(TOVICUT_UPDATE_FEED_URL "" CACHE STRING "The update feed")
