#!/usr/bin/perl
# Prints the SCRAM-SHA-256 verifier of the password read on standard input
# (one line), as the server stores it, so that a password reaches the server
# only encrypted. The passwords made here are plain ASCII letters and digits,
# which need no SASLprep.
use strict;
use warnings;
use Digest::SHA qw(hmac_sha256 sha256);
use MIME::Base64 qw(encode_base64);

my $parola = <STDIN>;
defined $parola or die "no password given\n";
chomp $parola;
my $iteratii = 4096;
open(my $r, '<:raw', '/dev/urandom') or die "/dev/urandom: $!\n";
read($r, my $sare, 16) == 16 or die "/dev/urandom: short read\n";
close $r;
# PBKDF2-HMAC-SHA-256, one block of 32 bytes.
my $u = hmac_sha256($sare . pack('N', 1), $parola);
my $sarata = $u;
for (2 .. $iteratii) {
    $u = hmac_sha256($u, $parola);
    $sarata ^= $u;
}
my $client = hmac_sha256('Client Key', $sarata);
my $server = hmac_sha256('Server Key', $sarata);
my $b = sub { my $t = encode_base64($_[0], ''); $t };
print 'SCRAM-SHA-256$', $iteratii, ':', $b->($sare), '$', $b->(sha256($client)), ':', $b->($server), "\n";
