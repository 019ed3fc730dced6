# Outside libraries, all from Debian packages (scripts/setup.sh installs them).
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(Freetype REQUIRED)
find_package(Boost REQUIRED)
# The JDK of the Debian package; JAVA_HOME from the environment wins.
if(NOT DEFINED ENV{JAVA_HOME} AND EXISTS /usr/lib/jvm/java-17-openjdk-amd64)
  set(JAVA_HOME /usr/lib/jvm/java-17-openjdk-amd64)
endif()
find_package(JNI REQUIRED COMPONENTS JVM)
find_package(Java REQUIRED COMPONENTS Development)
find_package(GTest REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
# The polygon tessellator that the Flash player's shapes go through.
pkg_check_modules(GLU REQUIRED IMPORTED_TARGET glu)
# A reference rasteriser for the shape tests only; the libraries never link it.
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
if(KESTR_BENCH)
  find_package(benchmark REQUIRED)
endif()
include(UseJava)

# JNI headers only: the library never links libjvm, the JVM that loads it supplies it.
add_library(kestr_jni_headers INTERFACE)
target_include_directories(kestr_jni_headers INTERFACE ${JNI_INCLUDE_DIRS})
