package vantor.android.messaging;

import java.util.Map;

public final class CustomMessages {
    private CustomMessages() {}

    public static SendCustomMessageCommand send(SendableAddress target, Map<String, Object> body) {
        return new SendCustomMessageCommand(target, body);
    }
}
