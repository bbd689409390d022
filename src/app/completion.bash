# bash completion for tarv, installed as share/bash-completion/completions/tarv.
#
# The options come from tarv's own help (`tarv --help`), run from the tarv being completed:
# a line "  --name" or "  --name VALUE" (one blank before VALUE, two or more before the
# description). Their values are completed as plvkey's options of the same names are
# (completions/plvkey, beside this file, has the functions): --image takes a disk image
# file, --path a key file's DOS path inside that image, as the plvkey beside tarv finds it,
# --emulator an emulator's name. An option of tarv's own gets its line in _tarv_value.

declare -F _plvkey_value >/dev/null || . "${BASH_SOURCE[0]%/*}/plvkey"

# tarv's options, one a line, "--name" or "--name VALUE"; -h and --help always.
_tarv_options() {
  "$1" --help 2>/dev/null | awk '
    /^ +--?[a-z][-a-z]* [A-Z][A-Z.]*( |$)/ { print $1 " " $2; next }
    /^ +--?[a-z][-a-z]*( |$)/ { print $1 }'
  printf '%s\n' -h --help
}

# The plvkey beside the tarv named $1 (as typed), which reads the images for the completion.
_tarv_plvkey() {
  if [[ $1 == */* ]]; then
    printf '%s\n' "$(_plvkey_dequote "${1%/*}")/plvkey"
  else
    printf '%s\n' plvkey
  fi
}

# COMPREPLY for the value $3 of option $2 of the command line "${@:4}", $1 being the plvkey
# that reads images.
_tarv_value() {
  local plvkey=$1 option=$2 cur=$3
  shift 3
  case $option in
    *) _plvkey_value "$plvkey" "$option" "$cur" "$@" ;;
  esac
}

_tarv() {
  local program=${COMP_WORDS[0]} cur=${COMP_WORDS[COMP_CWORD]}
  local -a words=("${COMP_WORDS[@]:0:COMP_CWORD}")
  COMPREPLY=()
  local plvkey options valued
  plvkey=$(_tarv_plvkey "$program")
  options=$(_tarv_options "$(_plvkey_dequote "$program")")
  valued=$(awk 'NF == 2 { print $1 }' <<<"$options")

  # "--image=IMAGE", "--path 2:GAME": bash has split the value off its option.
  _plvkey_split_value "$plvkey" "$valued" "$cur" "${words[@]}" && return 0
  local before=${words[${#words[@]} - 1]}
  if grep -qxF -- "$before" <<<"$valued"; then
    _tarv_value "$plvkey" "$before" "$cur" "${words[@]}"
    return 0
  fi
  # tarv takes no operands: only its options.
  _plvkey_reply "$(awk '{ print $1 }' <<<"$options")" "$cur"
  return 0
}

complete -F _tarv tarv
