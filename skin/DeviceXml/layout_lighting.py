"""The lighting page of the device layouts ("LightControlItem").

Every family gets the same controls by name; the lighting page shows, hides
and greys them per mode. Controls a family has no use for (the keyboard's
per-key custom area and its ZZCC list, the audio colours of families without
an audio mode, the same-mode button of keyboards and mice) are left out.
"""

# Preset colours of the "color_option_" / "audiocolor_option_" buttons.
PRESET_COLOURS = ['ff0000', 'ff8000', 'ffff00', '00ff00', '00ffff', '0000ff', '8000ff', 'ff00ff', 'ffffff']


def _colour_button(h, name, rgb, size=22):
    return h.widget('QPushButton', name, [
        h.prop('minimumSize', f'<size><width>{size}</width><height>{size}</height></size>'),
        h.prop('maximumSize', f'<size><width>{size}</width><height>{size}</height></size>'),
        h.prop('toolTip', h.string('#' + rgb)),
        h.prop('accessibleName', h.string('#' + rgb)),
        h.prop('bkcolor', h.string(rgb), stdset=False),
        h.prop('styleSheet', h.string(f'background-color: #{rgb}; border: 1px solid #3a404d; border-radius: 3px;'))])


def _shown_colour(h, name, text_id):
    # The current colour; also opens the colour picker.
    return h.widget('QPushButton', name, [
        h.prop('minimumSize', '<size><width>44</width><height>22</height></size>'),
        h.prop('maximumSize', '<size><width>44</width><height>22</height></size>'),
        h.prop('tipId', h.string(text_id), stdset=False), h.prop('accessibleName', h.string(text_id))])


def _edit(h, name, text_id):
    return h.named_edit(name, text_id, 48)


def _palette(h, name, layout_name):
    pal = h.widget('ColorPalette', name, [
        h.prop('minimumSize', '<size><width>200</width><height>64</height></size>'),
        h.prop('maximumSize', '<size><width>320</width><height>64</height></size>'),
        h.prop('accessibleName', h.string('light_palette_text'))])
    return h.widget('QWidget', layout_name, layout=h.box('QHBoxLayout', layout_name, [pal]))


def _group(h, name, items, spacing=8):
    """Controls side by side in a container of their own (no stretch)."""
    return h.widget('QWidget', name, layout=h.box('QHBoxLayout', name, items, spacing=spacing))


def _column(h, name, items):
    return h.widget('QWidget', name, layout=h.box('QVBoxLayout', name, items, spacing=4))


def _colour_tab(h, name, rows, palette):
    # The palette stands beside the edits so the page stays low enough for
    # the device picture above it.
    return h.widget('QWidget', name, layout=h.box('QHBoxLayout', name, [_column(h, name + '_rows', rows), palette,
                                                                       h.spacer()], spacing=12))


def _plain_colours(h):
    edits = _group(h, 'deng_color_layout', [
        h.label('deng_edit_R_label', text='R'), _edit(h, 'deng_edit_R', 'light_red_text'),
        h.label('deng_edit_G_label', text='G'), _edit(h, 'deng_edit_G', 'light_green_text'),
        h.label('deng_edit_B_label', text='B'), _edit(h, 'deng_edit_B', 'light_blue_text'),
        _shown_colour(h, 'deng_colordp_btn', 'light_colour_text'), h.spacer()])
    presets = _group(h, 'deng_color_option_row', [_colour_button(h, f'color_option_{i}', c)
                                                  for i, c in enumerate(PRESET_COLOURS)], spacing=6)
    seven = h.option('QCheckBox', 'deng_7color_check', 'light_seven_colour_text')
    return _colour_tab(h, 'light_plain_colour_tab', [edits, presets, seven],
                       _palette(h, 'deng_Color_Pallet', 'colorpallet_layout'))


def _audio_colours(h):
    target = _group(h, 'audio_color_target_row', [
        h.option('QRadioButton', 'audio_BkColor_check', 'light_audio_background_text'),
        h.option('QRadioButton', 'audio_FgColor_check', 'light_audio_foreground_text'),
        h.option('QCheckBox', 'deng_7audiocolor_check', 'light_seven_colour_text'),
        h.option('QPushButton', 'Close_bkColor_btn', 'light_audio_black_background_text')])
    edits = _group(h, 'light_audiocolor_layout', [
        h.label('deng_audioedit_R_label', text='R'), _edit(h, 'deng_audioedit_R', 'light_red_text'),
        h.label('deng_audioedit_G_label', text='G'), _edit(h, 'deng_audioedit_G', 'light_green_text'),
        h.label('deng_audioedit_B_label', text='B'), _edit(h, 'deng_audioedit_B', 'light_blue_text'),
        _shown_colour(h, 'deng_audiocolordp_btn', 'light_colour_text'), h.spacer()])
    presets = _group(h, 'audiocolor_option_row', [_colour_button(h, f'audiocolor_option_{i}', c)
                                                  for i, c in enumerate(PRESET_COLOURS)], spacing=6)
    return _colour_tab(h, 'light_audio_colour_tab', [target, edits, presets],
                       _palette(h, 'deng_audioColor_Pallet', 'audiocolorpallet_layout'))


def lighting_page(h, family):
    """The page for `family` ('keyboard', 'mouse', 'pad', 'headset'); `h` is
    the generator module with its widget helpers."""
    has_audio = family in ('keyboard', 'mouse')
    effect_items = [h.label('lighteffect_label', 'light_effect_text'),
                    h.combo('light_combo_modeSelect', 'light_effect_text')]
    if family in ('pad', 'headset'):
        effect_items.append(h.option('QPushButton', 'deng_same_mode', 'light_same_mode_text'))
    first = [_group(h, 'lighteffect_layout', effect_items)]
    if family == 'keyboard':
        first.append(_group(h, 'light_combo_ZZCCmodeSelectLayout', [
            h.label('light_zzcc_label', 'light_zzcc_text'), h.combo('light_combo_ZZCCmodeSelect', 'light_zzcc_text')]))
    if has_audio:
        first.append(_group(h, 'light_combo_AudiomodeSelectLayout', [
            h.label('light_audio_mode_label', 'light_audio_mode_text'),
            h.combo('light_combo_audiomodeSelect', 'light_audio_mode_text'),
            h.option('QPushButton', 'music_setting_btn', 'light_audio_styles_text')]))
    rows = [h.row('light_effect_row', first, spacing=16)]
    if family == 'keyboard':
        rows.append(h.row('lightcustom_layout', [
            h.label('light_custom_label', 'light_custom_text'),
            h.combo('light_combo_custommodeSelect', 'light_custom_text'),
            h.option('QPushButton', 'custom_bright_color_btn', 'light_custom_all_on_text'),
            h.option('QPushButton', 'custom_off_color_btn', 'light_custom_all_off_text'),
            h.label('light_custom_hint', 'light_custom_hint_text', 'hint')]))
    rows.append(h.row('light_level_row', [
        _group(h, 'deng_light_layout', [h.label('deng_light_label', 'light_brightness_text'),
                                        h.slider('deng_light_slider', 0, 4, 4, 140)]),
        _group(h, 'deng_speed_layout', [h.label('deng_speed_label', 'light_speed_text'),
                                        h.slider('deng_speed_slider', 0, 4, 2, 140)])], spacing=16))
    rows.append(h.row('deng_fx_layout', [h.label('deng_fx_label', 'light_direction_text'),
                                         h.option('QRadioButton', 'deng_FXL_check', 'light_set_right_to_left_text'),
                                         h.option('QRadioButton', 'deng_FXR_check', 'light_set_left_to_right_text')]))
    tabs = [_plain_colours(h)]
    if has_audio:
        tabs.append(_audio_colours(h))
    colour = h.widget('QWidget', 'light_color_layout', layout=h.box('QVBoxLayout', 'light_color_layout', [
        h.stacked('light_color_tablayout', tabs)]))
    rows.append(colour)
    card = h.titled('light_card', 'light_page_title', rows)
    item = h.widget('QWidget', 'LightControlItem', layout=h.box('QVBoxLayout', 'LightControlItem',
                                                                [card, h.spacer(False)], (0, 0, 0, 0), 10))
    return h.widget('QWidget', 'lighting_page', layout=h.box('QVBoxLayout', 'lighting_page', [item]))
