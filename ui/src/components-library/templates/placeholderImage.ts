// The picture of the image template: a 400 × 200 grey placeholder carried in
// the schema itself, so the template shows offline and in saved components
// (the window's content policy allows images only from the application and
// as data).
const SVG =
  '<svg xmlns="http://www.w3.org/2000/svg" width="400" height="200" viewBox="0 0 400 200">' +
  '<rect width="400" height="200" fill="#e5e7eb"/>' +
  '<text x="200" y="108" font-family="sans-serif" font-size="20" fill="#9ca3af" text-anchor="middle">400 × 200</text>' +
  "</svg>";

export const PLACEHOLDER_IMAGE_400X200 = `data:image/svg+xml,${encodeURIComponent(SVG)}`;
