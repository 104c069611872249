# Sourced first by every script that starts Wine (the sessions and the test
# rig): runs the script again with the kernel's address-space randomisation
# off, which every process it starts inherits, Wine's own and those Wine
# starts in turn. This Wine's 64-bit loader sits at a fixed address and has
# no preloader; with randomisation on, the kernel can place the loader's heap
# over 0x7ffe0000, the page Wine maps for the shared user data, and that
# start then ends with status 1 a few milliseconds in ("failed to map the
# shared user data"), about once in ten thousand starts.
read -r pk_personality </proc/self/personality
if [ $(( 0x$pk_personality & 0x40000 )) -eq 0 ]; then
  exec setarch "$(uname -m)" --addr-no-randomize "$0" "$@"
fi
unset pk_personality
