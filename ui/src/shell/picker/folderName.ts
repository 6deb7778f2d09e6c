/** The last segment of a "/"-separated folder path (trailing slashes ignored), or "". */
export function folderName(path: string): string {
  const trimmed = path.replace(/\/+$/, "");
  return trimmed.slice(trimmed.lastIndexOf("/") + 1);
}
