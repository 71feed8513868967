#!/usr/bin/env python3
# tests/net/data/mime-pages/email_parts.py
# Prints the leaf parts of a message as python3's email package decodes them: type, file name, bytes in hex.
import email
import email.policy
import sys


def leaves(part):
    if part.get_content_type() == "message/external-body":
        return  # names its data elsewhere; it has none of its own
    if part.is_multipart():
        for sub in part.get_payload():
            yield from leaves(sub)
    else:
        yield part


with open(sys.argv[1], "rb") as f:
    message = email.message_from_binary_file(f, policy=email.policy.compat32)
for leaf in leaves(message):
    payload = leaf.get_payload(decode=True) or b""
    print("leaf", leaf.get_content_type(), leaf.get_filename() or "-", payload.hex())
