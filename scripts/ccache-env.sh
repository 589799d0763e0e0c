# Sourced by the build scripts (from the checkout's root): when ccache is installed, a compiler
# cache outside the work tree makes the build of a fresh checkout on the same machine cheap, as
# CI's is. Paths are taken relative to the checkout, so two checkouts share their entries.
# RUBBLEDROP_CCACHE=0 builds without it. Sets RD_CCACHE (1 when it is used) and RD_LAUNCHER, the
# CMake arguments that turn it on or off in a build folder.
RD_CCACHE=""
if [ "${RUBBLEDROP_CCACHE:-1}" != 0 ] && command -v ccache >/dev/null 2>&1; then
    RD_CCACHE=1
    export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
    # Three native builds and the browser's fit in this, with room for a few versions of each.
    export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-10G}
    RD_LAUNCHER=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
else
    # A build folder configured with the cache before must not keep asking for it.
    RD_LAUNCHER=(-UCMAKE_C_COMPILER_LAUNCHER -UCMAKE_CXX_COMPILER_LAUNCHER)
fi
