# Host layers beyond the log and the thread helper: the headless EGL context of the JVM
# launcher and the launcher's jar (the application's Java classes and the launcher).

if(TARGET kestrhost_nvthread AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/nvthread/nv_thread.cpp)
  target_link_libraries(kestrhost_nvthread PRIVATE kestrhost_log)
endif()

# libkestrhost_egl.so: the launcher's OpenGL ES 2 context on Mesa's surfaceless platform.
add_library(kestrhost_egl SHARED egl/host_egl.cpp egl/host_egl_jni.cpp)
target_include_directories(kestrhost_egl PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/egl)
target_link_libraries(kestrhost_egl PRIVATE kestr_jni_headers kestrhost_log PkgConfig::EGL PkgConfig::GLESV2)

# kestrv9q-host.jar: the six application classes and the launcher.
file(GLOB_RECURSE KESTR_HOST_JAVA CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/java/*.java)
set(CMAKE_JAVA_COMPILE_FLAGS -encoding UTF-8 -Xlint:all -Werror)
add_jar(kestrv9q_host_jar
  SOURCES ${KESTR_HOST_JAVA}
  OUTPUT_NAME kestrv9q-host
  OUTPUT_DIR ${CMAKE_BINARY_DIR}/host
  ENTRY_POINT com/kestrune/android/Vantel/KestrV9QPGame/host/HostMain)
get_target_property(KESTR_HOST_JAR kestrv9q_host_jar JAR_FILE)
set(KESTR_HOST_JAR ${KESTR_HOST_JAR} CACHE INTERNAL "the launcher's jar")

# The platform's PVRTC decompressor (PVRTCDecompress), linked by the engine.
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/pvrtc/CMakeLists.txt)
  add_subdirectory(pvrtc)
endif()

# libkestrhost_opensles.so: the OpenSL ES engine, output mix and buffer-queue player that the
# audio output drives from API level 9 on.
add_library(kestrhost_opensles SHARED opensles/opensles.cpp)
target_include_directories(kestrhost_opensles PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/opensles/include)
target_link_libraries(kestrhost_opensles PRIVATE Threads::Threads)
