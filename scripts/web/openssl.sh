#!/usr/bin/env bash
# OpenSSL libcrypto: the record cipher (EVP AES-128-CBC), Base64 and the
# random bytes of the profile's stored records. A minimal configuration: no
# assembler, threads, sockets, engines or loadable modules, and none of the
# algorithms and formats the game does not use.
. "$(dirname "$0")/common.sh"
up_to_date openssl openssl && exit 0
src=$(fetch_source openssl)
work=$(work_dir openssl)
options=(
  no-asm no-threads no-shared no-sock no-dso no-engine no-module no-legacy no-tests no-ui-console
  no-async no-autoload-config no-err no-filenames no-stdio no-ktls no-uplink
  no-afalgeng no-capieng no-devcryptoeng no-padlockeng no-gost no-fips no-pinshared
  no-ssl no-tls no-dtls no-srtp no-psk no-srp no-nextprotoneg no-ct no-ocsp no-cms no-ts
  no-comp no-rfc3779 no-dh no-dsa no-ec no-ec2m no-sm2 no-sm3 no-sm4 no-aria no-bf no-blake2
  no-camellia no-cast no-chacha no-poly1305 no-des no-idea no-md4 no-mdc2 no-rc2 no-rc4
  no-rmd160 no-seed no-siphash no-siv no-ocb no-whirlpool no-scrypt no-cmac no-multiblock
  no-dgram no-sctp no-deprecated
)
(cd "$work" && CC=emcc AR=emar RANLIB=emranlib perl "$src/Configure" linux-generic32 \
   --prefix="$QUENBY_WEB_PREFIX" --openssldir=/ssl --libdir=lib "${options[@]}" $WEB_CFLAGS \
   >configure.log 2>&1) || { cat "$work/configure.log" >&2; exit 1; }
(cd "$work" && make -j "$QUENBY_WEB_JOBS" build_generated >build.log 2>&1 &&
   make -j "$QUENBY_WEB_JOBS" libcrypto.a >>build.log 2>&1) || { tail -40 "$work/build.log" >&2; exit 1; }
cp "$work/libcrypto.a" "$QUENBY_WEB_PREFIX/lib/libcrypto.a"
rm -rf "$QUENBY_WEB_PREFIX/include/openssl"
mkdir -p "$QUENBY_WEB_PREFIX/include/openssl"
cp "$src"/include/openssl/*.h "$work"/include/openssl/*.h "$QUENBY_WEB_PREFIX/include/openssl/"
mark_built openssl
