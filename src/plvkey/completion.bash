# bash completion for plvkey, installed as share/bash-completion/completions/plvkey.
#
# The commands and options come from plvkey's own help (`plvkey --help`, `plvkey help
# COMMAND`) and the key names from `plvkey keys`, run from the plvkey being completed, so
# an option plvkey gains completes with no change here. An option line of a command's help
# reads "  --name" or "  --name VALUE" (one blank before VALUE, two or more before the
# description); an option with a VALUE takes a file name, but --image takes a disk image
# file, --path a key file's DOS path inside the image the line names, and --emulator the
# name of an emulator. tarv's completion (completions/tarv) completes its own options'
# values with the functions here.

# The commands, one a line: the words that open the lines under "Commands:".
_plvkey_commands() {
  "$1" --help 2>/dev/null | awk '
    /^Commands:/ { listing = 1; next }
    listing && /^$/ { exit }
    listing && /^  [a-z]/ { print $1 }'
}

# plvkey's own options, from the help's "Options:" paragraph.
_plvkey_global_options() {
  "$1" --help 2>/dev/null | awk '
    /^Options:/ { listing = 1 }
    listing && /^$/ { exit }
    listing { for (i = 1; i <= NF; i++) if ($i ~ /^--?[a-z]/) { sub(/[,.]$/, "", $i); print $i } }'
}

# A command's options, one a line, "--name" or "--name VALUE"; -h and --help always.
_plvkey_command_options() {
  "$1" help "$2" 2>/dev/null | awk '
    /^ +--?[a-z][-a-z]* [A-Z][A-Z.]*( |$)/ { print $1 " " $2; next }
    /^ +--?[a-z][-a-z]*( |$)/ { print $1 }'
  printf '%s\n' -h --help
}

# The key names `plvkey set` takes that need no quoting: the ASCII name of a key, else its
# legend without its blanks (KP7, ROLLUP), as `plvkey keys` lists them.
_plvkey_key_names() {
  "$1" keys 2>/dev/null | awk -F '  +' '
    NR > 1 { name = ($5 != "") ? $5 : $4; gsub(/ /, "", name); if (name ~ /^[A-Za-z0-9]+$/) print name }'
}

# COMPREPLY from the words of $1 (one a line) that start with $2. A word typed in lower case
# gets lower-case candidates: plvkey takes key and action names in any case.
_plvkey_reply() {
  local words=$1 cur=$2
  if [[ $cur == *[a-z]* && $cur != *[A-Z]* ]]; then
    words=$(tr '[:upper:]' '[:lower:]' <<<"$words")
  fi
  local IFS=$'\n'
  COMPREPLY=($(compgen -W "$words" -- "$cur"))
}

_plvkey_files() {
  compopt -o filenames 2>/dev/null
  local IFS=$'\n'
  COMPREPLY=($(compgen -f -- "$1"))
}

# The emulators' disk image files by their usual endings, in any case, and directories.
_plvkey_image_files() {
  compopt -o filenames 2>/dev/null
  local IFS=$'\n' name
  COMPREPLY=()
  for name in $(compgen -f -- "$1"); do
    if [[ -d $name || ${name,,} =~ \.(hdm|xdf|dup|tfd|img|fdi|hdi|nhd|d88|d98|88d)$ ]]; then
      COMPREPLY+=("$name")
    fi
  done
}

# The file name a word of the command line stands for, as the shell will take it: its
# quotes and backslashes undone, a leading ~ or ~user made the home folder. Nothing in it is
# run or expanded beyond that ($VAR and $(...) stay as they are).
_plvkey_dequote() {
  local word=$1 out="" quote="" c home
  if [[ $word =~ ^~([A-Za-z0-9._-]*)(/.*)?$ ]]; then
    if [[ -z ${BASH_REMATCH[1]} ]]; then
      home=$HOME
    else
      home=$(getent passwd "${BASH_REMATCH[1]}" 2>/dev/null | cut -d: -f6)
    fi
    if [[ -n $home ]]; then
      out=$home
      word=${BASH_REMATCH[2]}
    fi
  fi
  local -i i
  for ((i = 0; i < ${#word}; i++)); do
    c=${word:i:1}
    if [[ $quote == "'" ]]; then
      if [[ $c == "'" ]]; then quote=""; else out+=$c; fi
    elif [[ $quote == '"' ]]; then
      if [[ $c == '"' ]]; then
        quote=""
      elif [[ $c == '\' && ${word:i+1:1} == [\"\\\$\`] ]]; then
        out+=${word:i+1:1}
        i+=1
      else
        out+=$c
      fi
    elif [[ $c == "'" || $c == '"' ]]; then
      quote=$c
    elif [[ $c == '\' ]]; then
      i+=1
      out+=${word:i:1}
    else
      out+=$c
    fi
  done
  printf '%s\n' "$out"
}

# The image the words so far name with --image IMAGE or --image=IMAGE, as a file name.
_plvkey_image_on_line() {
  local -a line=("$@")
  local -i i
  local image=""
  for ((i = 0; i < ${#line[@]} - 1; i++)); do
    if [[ ${line[i]} == --image && ${line[i + 1]} != "=" ]]; then
      image=${line[i + 1]}
    elif [[ ${line[i]} == --image && $((i + 2)) -lt ${#line[@]} ]]; then
      image=${line[i + 2]}
    fi
  done
  [[ -n $image ]] && _plvkey_dequote "$image"
}

# The DOS paths of the key files in image $2, with / for \ (which the shell would take):
# the one plvkey check finds (its first line, "IMAGE: PATH: no problems"), or the ones it
# names when it finds several ("... named PLV_KEY.DAT (PATH, PATH): name the key file ...").
_plvkey_image_paths() {
  [[ -f $2 ]] || return 0
  "$1" check --image "$2" 2>&1 | awk '
    NR == 1 && /: (no problems|problems found)$/ {
      sub(/: (no problems|problems found)$/, ""); n = split($0, parts, ": "); print parts[n]; exit }
    /named PLV_KEY\.DAT \(.*\): name the key file with --path$/ {
      sub(/.*named PLV_KEY\.DAT \(/, ""); sub(/\): name the key file with --path$/, "")
      n = split($0, paths, ", "); for (i = 1; i <= n; i++) print paths[i]; exit }' | tr '\\' '/'
}

# COMPREPLY: the key file paths of image $2 that start with $4$3 in any case, without $4,
# the partition's number and colon that bash has split off the word (it breaks words at
# ":").
_plvkey_path_reply() {
  local program=$1 image=$2 typed=$3 prefix=$4 path
  local IFS=$'\n'
  COMPREPLY=()
  for path in $(_plvkey_image_paths "$program" "$image"); do
    [[ ${path,,} == "${prefix,,}${typed,,}"* && $path == "$prefix"* ]] && COMPREPLY+=("${path#"$prefix"}")
  done
}

# COMPREPLY for the value $3 of option $2 of the command line "${@:4}".
_plvkey_value() {
  local program=$1 option=$2 cur=$3
  shift 3
  case $option in
    --image) _plvkey_image_files "$cur" ;;
    --path) _plvkey_path_reply "$program" "$(_plvkey_image_on_line "$@")" "$cur" "" ;;
    --emulator) mapfile -t COMPREPLY < <(compgen -W "pc98 np2kai xnp2kai dosbox-x mame" -- "$cur") ;;
    *) _plvkey_files "$cur" ;;
  esac
}

# COMPREPLY for a value bash has split off its option: "--file=NAME" at "=" (it is in
# COMP_WORDBREAKS), and "--path 2:GAME" at ":" too. $1 is the plvkey that finds an
# image's key files, $2 the options that take a value (one a line), $3 the word at the
# cursor and the rest the words before it. 0 when the value is such a one.
_plvkey_split_value() {
  local program=$1 valued=$2 cur=$3
  shift 3
  local -a words=("$@")
  local -a split=("${words[@]}")
  [[ $cur == ":" ]] && split+=(":")
  local -i count=${#split[@]}
  if ((count >= 4)) && [[ ${split[count - 1]} == ":" ]]; then
    local option=${split[count - 3]}
    [[ $option == "=" ]] && ((count >= 5)) && option=${split[count - 4]}
    if [[ $option == --path ]]; then
      [[ $cur == ":" ]] && cur=""
      _plvkey_path_reply "$program" "$(_plvkey_image_on_line "${split[@]}")" "$cur" "${split[count - 2]}:"
      return 0
    fi
  fi
  if [[ $cur == "=" ]]; then
    cur=""
    words+=("=")
  fi
  local -i last=${#words[@]}-1
  [[ ${words[last]} == "=" ]] && ((last >= 2)) || return 1
  if grep -qxF -- "${words[last - 1]}" <<<"$valued"; then
    _plvkey_value "$program" "${words[last - 1]}" "$cur" "${words[@]}"
  fi
  return 0
}

_plvkey() {
  local program=${COMP_WORDS[0]} cur=${COMP_WORDS[COMP_CWORD]} cword=$COMP_CWORD
  local -a words=("${COMP_WORDS[@]:0:COMP_CWORD}")
  COMPREPLY=()

  if ((cword >= 2)); then
    _plvkey_split_value "$program" "$(_plvkey_command_options "$program" "${words[1]}" | awk 'NF == 2 { print $1 }')" \
      "$cur" "${words[@]}" && return 0
  fi
  local before=${words[${#words[@]} - 1]}

  if ((cword == 1)); then
    if [[ $cur == -* ]]; then
      _plvkey_reply "$(_plvkey_global_options "$program")" "$cur"
    else
      _plvkey_reply "$(_plvkey_commands "$program")" "$cur"
    fi
    return 0
  fi

  local command=${words[1]} options
  options=$(_plvkey_command_options "$program" "$command")
  local valued
  valued=$(awk 'NF == 2 { print $1 }' <<<"$options")

  # The operands so far, past the options and the values they take.
  local -i operands=0 i
  local ended=""
  for ((i = 2; i < ${#words[@]}; i++)); do
    local word=${words[i]}
    if [[ -z $ended && $word == "--" ]]; then
      ended=1
    elif [[ -z $ended && $word == -* ]]; then
      grep -qxF -- "$word" <<<"$valued" && ((i++))
    elif [[ $word != "=" ]]; then
      operands+=1
    fi
  done

  if grep -qxF -- "$before" <<<"$valued" && [[ -z $ended ]]; then
    _plvkey_value "$program" "$before" "$cur" "${words[@]}"
    return 0
  fi
  if [[ -z $ended && $cur == -* ]]; then
    _plvkey_reply "$(awk '{ print $1 }' <<<"$options")" "$cur"
    return 0
  fi

  case $command in
    show | check | init)
      ((operands == 0)) && _plvkey_files "$cur"
      ;;
    set)
      case $operands in
        0) _plvkey_reply $'1p\n2p' "$cur" ;;
        1) _plvkey_reply $'time\nlaser\nbomb\ndown\nup\nright\nleft\nrotate' "$cur" ;;
        *) _plvkey_reply "$(_plvkey_key_names "$program")" "$cur" ;;
      esac
      ;;
    help)
      ((operands == 0)) && _plvkey_reply "$(_plvkey_commands "$program")" "$cur"
      ;;
  esac
  return 0
}

complete -F _plvkey plvkey
