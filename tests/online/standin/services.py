"""The web services' request and reply tables, for the stand-in.

KEYS maps (kind, function number) to the order of the keys its request text carries: a
pattern over the keys separated by spaces ("x?" optional, "(a|b)" either, "(...)+" once or
more). SAMPLES holds the service's sample reply rest for each function (what follows "s|").
Written from the services' request and reply descriptions, not from the client.
"""

import re

PLAYER = "(un|n)"

KEYS = {
    # server configuration
    ("f", 1): "f i v",
    # login
    ("f", 15): "f i u p o? d? un n l? t? udid? vexnet ver?",
    ("f", 11): "f i u p e c ef o d? udid? ver? vexnet",
    ("f", 16): "f i u",
    ("f", 17): "f i u",
    ("f", 107): "f i u ver? hu?",
    ("f", 108): "f i u cn",
    ("f", 95): "f i u l?",
    ("f", 83): "f i u t",
    # friends
    ("f", 73): "f i u",
    ("f", 61): "f i u a c",
    ("f", 59): "f i u %s m?" % PLAYER,
    ("f", 62): "f i u %s c" % PLAYER,
    ("f", 60): "f i u %s" % PLAYER,
    # leaderboards
    ("f", 110): "f i u( l t s| t s|( l t sl s)+)",
    ("f", 111): "f i u p t x c l?",
    ("f", 112): "f i u p t l?",
    # mail
    ("f", 74): "f i u( t r)?",
    ("f", 75): "f i u t? r a c",
    ("f", 76): "f i u m",
    ("f", 77): "f i u t l o %s" % PLAYER,
    ("f", 78): "f i u m",
    ("f", 91): "f i u",
    ("f", 92): "f i u a c",
    ("f", 93): "f i u m",
    ("f", 94): "f i u m",
    # the weekly challenge
    ("g", 30): "g i u l w?",
    ("g", 31): "g i u l w?",
    ("g", 32): "g i u l",
    ("g", 101): "g i u t l s rl",
    ("g", 112): "g i u p t l x w?",
    ("g", 113): "g i u p t l w?",
    ("g", 114): "g i u t l w?",
    # user data
    ("f", 14): "f i u p nu o",
    ("f", 50): "f i u p np vp",
    ("f", 51): "f i u p ne",
    ("f", 52): "f i u",
    ("f", 53): "f i u n? nf",
    ("f", 54): "f i u p nc",
    ("f", 57): "f i u",
    ("f", 58): "f i u %s" % PLAYER,
    ("f", 63): "f i u d l %s?" % PLAYER,
    ("f", 64): "f i u %s?" % PLAYER,
    ("f", 65): "f i u k %s?" % PLAYER,
    ("f", 66): "f i u k d",
    ("f", 67): "f i u %s?" % PLAYER,
    ("f", 68): "f i u %s r" % PLAYER,
    ("f", 69): "f i u %s?" % PLAYER,
    ("f", 70): "f i u %s?" % PLAYER,
    ("f", 71): "f i u d",
    ("f", 72): "f i u k",
    ("f", 81): "f i u %s?" % PLAYER,
    ("f", 82): "f i u email? email_flag? country? firstname? lastname? sex? birthday?",
    ("f", 84): "f i u t rt",
    ("f", 85): "f i u t",
    ("f", 86): "f i u p?",
    ("f", 87): "f i u p? %s?" % PLAYER,
    ("f", 88): "f i u p?",
    ("f", 89): "f i u a",
    ("f", 90): "f i u p? pn?",
    ("f", 97): "f i u a",
    ("f", 98): "f i u l",
    ("f", 99): "f i u",
    ("f", 101): "f i u d",
    ("f", 102): "f i u d",
    ("f", 103): "f i u",
    ("f", 204): "f i y nid l u?",
    ("f", 205): "f i a u?",
}

SAMPLES = {
    ("f", 1): "OrbiqerURL|http://127.0.0.1/ope/svc.php|ZQPHPVerNo|3|type|2|configured|1|",
    ("f", 15): "u|U77|t|7|un|ann|n|555|gct|g1|",
    ("f", 16): "x|9|",
    ("f", 17): "",
    ("f", 107): "127.0.0.1:9000",
    ("f", 61): "x|2|x|101^ann^FR^4.5,1,9^300^1^Racing^2^fr^key1^2011|102^bob^DE^2,0,3^10^0^^0^de^key2^2012|",
    ("f", 73): "2|",
    ("f", 110): "a|b|c|12|",
    ("f", 111): "y|7|x|1500|3|9|1|alice|2000|5|9|2|bob|1800|4|9|",
    ("f", 112): "1|ann|610|0|0|2|ben|620|0|0|",
    ("f", 74): "1^5^2^0|2^0^0^0|4^1^1^0|8^3^0^0|16^0^0^0|32^0^0^0|",
    ("f", 75): "x|2|x|11^8^Invite^bob^1234^2011-05-01^0|12^2^Hello^ann^5678^2011-05-02^1|",
    ("g", 32): "1|",
    ("g", 114): "20260101|20260107|3|",
    ("g", 30): "5|20260108|20260114|3|",
    ("g", 31): "0|20260108|20260114|36|",
    ("g", 112): "20260108|20260114|n|",
    ("g", 113): "20260108|20260114|1|ann|61000|0|2|ben|62000|0|",
    ("f", 69): "n|bob|1200|",
    ("f", 83): "push.example|2195|feedback.example|2196|/pub.pem|/key.pem|keysecret|",
}


def _pattern(layout):
    """The key layout as a regular expression over keys each followed by one space."""
    out = ""
    for token in re.findall(r"[a-z_]+|[()|?+]", layout):
        if token == "(":
            out += "(?:"
        elif token in ")|?+":
            out += token
        else:
            out += "(?:%s )" % token
    return re.compile("^" + out + "$")


def keys_of(text):
    """The keys of a request text: every other field, less the empty one after a final "|"."""
    fields = text.split("|")
    if fields and fields[-1] == "":
        fields = fields[:-1]
    return fields[0::2]


def keys_match(kind, number, text):
    layout = KEYS.get((kind, number))
    if layout is None:
        return False
    return _pattern(layout).match("".join(k + " " for k in keys_of(text))) is not None


def reply(kind, number):
    rest = SAMPLES.get((kind, number), "")
    return "%s|%d|r|s|%s" % (kind, number, rest)
